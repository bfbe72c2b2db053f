#pragma once
// Setting a database file aside that can't be read: file.sqlite3 -> file.sqlite3.corrupt-20261223T080101Z
// (with -2, -3, ... when that name or its write-ahead log is taken), together with its write-ahead log
// and rollback journal. The shared-memory index is rebuilt from them, so it is removed. Never deletes
// data.
#include <filesystem>
#include <optional>
#include <string>

namespace rl {

// The new path of `file`, or nullopt with `*error` set when it could not be moved.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string* error);

}  // namespace rl
