#include "platform/device/JsonFile.h"

#include <fstream>
#include <sstream>

namespace rl {

JsonFileRead ReadJsonObject(const std::filesystem::path& file, nlohmann::json& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {JsonFileRead::Status::Unreadable, {}};
    // Copied through the stream buffer, which reports a failed read (a folder opens, but cannot be read)
    // as no text instead of throwing.
    std::ostringstream text;
    text << in.rdbuf();
    try {
        out = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        out = nlohmann::json();
        return {JsonFileRead::Status::NotJson, e.what()};
    }
    if (!out.is_object()) return {JsonFileRead::Status::NotObject, {}};
    return {JsonFileRead::Status::Ok, {}};
}

std::string ReadJsonObjectOrError(const std::filesystem::path& file, nlohmann::json& out) {
    switch (ReadJsonObject(file, out).status) {
        case JsonFileRead::Status::Ok:
            return {};
        case JsonFileRead::Status::Unreadable:
            return file.string() + ": cannot be read";
        case JsonFileRead::Status::NotJson:
            return file.string() + ": not valid JSON";
        case JsonFileRead::Status::NotObject:
            break;
    }
    return file.string() + ": expected an object";
}

}  // namespace rl
