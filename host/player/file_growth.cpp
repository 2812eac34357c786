/*
 * Reads what an appended file has gained: Watch stores its current size as the offset, and each
 * Take reads from there to the end and then moves the offset past what it returned.
 */
#include "host/player/file_growth.h"

#include <fstream>
#include <iterator>
#include <utility>

namespace stats::player {
namespace {

std::uint64_t SizeOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // A file that cannot be opened counts as 0 bytes long, so the first Take after it appears
    // returns all of its content.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    return size > 0 ? static_cast<std::uint64_t>(size) : 0;
}

} // namespace

void FileGrowth::Watch(std::string path) {
    path_ = std::move(path);
    seen_ = SizeOf(path_);
}

std::string FileGrowth::Take() {
    std::ifstream in(path_, std::ios::binary);
    if (!in || !in.seekg(static_cast<std::streamoff>(seen_))) {
        return std::string();
    }
    std::string added((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    seen_ += added.size();
    return added;
}

} // namespace stats::player
