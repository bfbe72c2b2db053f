#pragma once
// Reading a data file that holds one JSON object, without exceptions: a missing or unreadable file, a
// folder where the file should be, text that is not JSON and JSON that is not an object are told apart,
// so that each reader can say what is wrong in its own words.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace rl {

struct JsonFileRead {
    enum class Status {
        Ok,
        Unreadable,  // missing, or not readable by us
        NotJson,     // not JSON text (a folder in its place reads as no text)
        NotObject,   // JSON, but not an object
    };
    Status status = Status::Unreadable;
    std::string detail;  // NotJson: where the text stops being JSON; else ""
    bool ok() const { return status == Status::Ok; }
};

JsonFileRead ReadJsonObject(const std::filesystem::path& file, nlohmann::json& out);

// The same read, said in one line that names the file: "" when the object was read, else "FILE: cannot
// be read", "FILE: not valid JSON" or "FILE: expected an object".
std::string ReadJsonObjectOrError(const std::filesystem::path& file, nlohmann::json& out);

}  // namespace rl
