// A small JSON writer for the robot's answers: objects, arrays, strings and
// integers, commas placed by the writer so that no answer comes out malformed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace stats::robot::web {

class JsonWriter {
  public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view name);
    // A UTF-8 text; bytes that are not UTF-8 are read as Windows-1251, the
    // code page of the logs the module writes.
    JsonWriter& String(std::string_view text);
    JsonWriter& Number(long long value);
    JsonWriter& Null();

    const std::string& Text() const { return out_; }

  private:
    void BeforeValue();

    std::string out_;
    std::vector<bool> hasElement_; // one a level open
    bool afterKey_ = false;
};

} // namespace stats::robot::web
