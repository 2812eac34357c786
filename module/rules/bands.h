// The band names, as the host and ADIF write them, so that each is spelled
// once: the band plan, the points and the pages refer to these.
#pragma once

#include <string_view>

namespace stats::band {

inline constexpr std::string_view k2190m = "2190m";
inline constexpr std::string_view k630m = "630m";
inline constexpr std::string_view k560m = "560m";
inline constexpr std::string_view k160m = "160m";
inline constexpr std::string_view k80m = "80m";
inline constexpr std::string_view k60m = "60m";
inline constexpr std::string_view k40m = "40m";
inline constexpr std::string_view k30m = "30m";
inline constexpr std::string_view k20m = "20m";
inline constexpr std::string_view k17m = "17m";
inline constexpr std::string_view k15m = "15m";
inline constexpr std::string_view k12m = "12m";
inline constexpr std::string_view k10m = "10m";
inline constexpr std::string_view k8m = "8m";
inline constexpr std::string_view k6m = "6m";
inline constexpr std::string_view k5m = "5m";
inline constexpr std::string_view k4m = "4m";
inline constexpr std::string_view k2m = "2m";
inline constexpr std::string_view k1_25m = "1.25m";
inline constexpr std::string_view k70cm = "70cm";
inline constexpr std::string_view k33cm = "33cm";
inline constexpr std::string_view k23cm = "23cm";
inline constexpr std::string_view k13cm = "13cm";

} // namespace stats::band
