#include "progress/EncryptedPrefs.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>

#include "foundation/Digest.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/device/ContentFolder.h"
#include "platform/device/JsonFile.h"
#include "platform/store/PreferenceStore.h"
#include "progress/Keys.h"

namespace rl {
namespace {

constexpr size_t kPrivateKeyLength = 37;
constexpr size_t kKeyCount = 5;
constexpr size_t kKeyLength = 8;

struct Settings {
    std::string privateKey;
    std::array<std::string, kKeyCount> keys;
};

std::optional<Settings> g_settings;
bool g_lazyLoadTried = false;
bool g_refusalLogged = false;

bool IsAlnumText(const std::string& s, size_t length) {
    return s.size() == length && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

// The settings, loading them from the content folder on first use.
const Settings* CurrentSettings() {
    if (!g_settings && !g_lazyLoadTried) {
        g_lazyLoadTried = true;
        const std::string error = EncryptedPrefs::LoadSettings(ContentFolder::Path() / "settings.json");
        if (!error.empty()) Log::Error(error);
    }
    return g_settings ? &*g_settings : nullptr;
}

// Settings for a write; a refused write is logged once.
const Settings* SettingsForWrite(std::string_view key) {
    const Settings* settings = CurrentSettings();
    if (!settings && !g_refusalLogged) {
        Log::Error("protected write of {} refused: the store's settings are not loaded", key);
        g_refusalLogged = true;
    }
    return settings;
}

// K + suffix in a buffer reused across calls (no allocation once warm).
std::string_view Companion(std::string& buffer, std::string_view key, std::string_view suffix) {
    buffer.assign(key);
    buffer.append(suffix);
    return buffer;
}

std::string_view CheckKey(std::string_view key) {
    static std::string buffer;
    return Companion(buffer, key, Keys::EncryptionCheckSuffix);
}

std::string_view UsedKeyKey(std::string_view key) {
    static std::string buffer;
    return Companion(buffer, key, Keys::UsedKeySuffix);
}

// The check value of K for secret entry `index` into `out` (32 chars); false when MD5 fails.
bool CheckValue(const Settings& settings, std::string_view key, std::string_view type, int index,
                std::string_view value, char* out) {
    static std::string text;
    text.clear();
    text.append(key).append("_").append(type).append("_").append(settings.privateKey).append("_");
    text.append(settings.keys[static_cast<size_t>(index)]).append("_").append(value);
    return Digest::Hex(DigestKind::Md5, text, out);
}

// Value texts. Buffers are large enough for any int and for any float's text.
struct ValueText {
    char chars[48];
    size_t size = 0;
    std::string_view View() const { return {chars, size}; }
};

ValueText IntText(int value) {
    ValueText t;
    t.size = static_cast<size_t>(std::to_chars(t.chars, t.chars + sizeof t.chars, value).ptr - t.chars);
    return t;
}

// floor(value * 1000) in single precision, in general number text: whole numbers below 1e15 in plain
// digits of their shortest round-trip form ("-1235", "12345678"), larger ones in scientific form ("1E+15",
// "1.2345679E+20"); "NaN", "Infinity", "-Infinity"; negative zero as "0". This is stored state: the text
// of a value must never change, so it is kept here rather than borrowed from a formatter that may.
ValueText FloatText(float value) {
    const float thousandths = std::floor(value * 1000.0f);
    ValueText t;
    auto put = [&t](std::string_view s) {
        std::copy(s.begin(), s.end(), t.chars + t.size);
        t.size += s.size();
    };
    if (std::isnan(thousandths)) {
        put("NaN");
    } else if (std::isinf(thousandths)) {
        put(thousandths > 0 ? "Infinity" : "-Infinity");
    } else if (thousandths == 0) {
        put("0");
    } else {
        const bool fixed = std::fabs(thousandths) < 1e15f;
        char* end = std::to_chars(t.chars, t.chars + sizeof t.chars, thousandths,
                                  fixed ? std::chars_format::fixed : std::chars_format::scientific)
                        .ptr;
        t.size = static_cast<size_t>(end - t.chars);
        std::replace(t.chars, end, 'e', 'E');
    }
    return t;
}

// The entry of `keys` a check value uses: a float draw in [0, 1] times their number, a draw of exactly 1
// kept inside the list.
int DrawKeyIndex() {
    return std::clamp(Random::Range(0, static_cast<int>(kKeyCount)), 0, static_cast<int>(kKeyCount) - 1);
}

void SaveEncryptionWith(const Settings& settings, std::string_view key, std::string_view type,
                        std::string_view value, int index) {
    char check[32];
    if (!CheckValue(settings, key, type, index, value, check)) return;
    PreferenceStore::Batch batch;
    PreferenceStore::SetString(CheckKey(key), std::string_view(check, sizeof check));
    PreferenceStore::SetInt(UsedKeyKey(key), index);
}

// Writes a value and its check in one transaction. A value the store already holds with a check that
// holds is left as it is, so writing it again touches nothing on disk; the key index is drawn all the
// same, so the game's random numbers run on as they would.
template <class SetValue>
void Write(const Settings& settings, std::string_view key, std::string_view type, std::string_view text,
           bool sameValue, SetValue&& setValue) {
    const int index = DrawKeyIndex();
    if (sameValue && EncryptedPrefs::CheckEncryption(key, type, text)) return;
    PreferenceStore::Batch batch;
    setValue();
    SaveEncryptionWith(settings, key, type, text, index);
}

}  // namespace

std::string EncryptedPrefs::LoadSettings(const std::filesystem::path& file) {
    const std::string name = file.string();
    nlohmann::json json;
    switch (const JsonFileRead read = ReadJsonObject(file, json); read.status) {
        case JsonFileRead::Status::Ok:
            break;
        case JsonFileRead::Status::Unreadable:
            return fmt::format("{}: the settings file cannot be read", name);
        case JsonFileRead::Status::NotJson:
            return fmt::format("{}: the settings file is not valid JSON: {}", name, read.detail);
        case JsonFileRead::Status::NotObject:
            return fmt::format("{}: the settings file must hold a JSON object", name);
    }

    Settings settings;
    const auto privateKey = json.find("prefsPrivateKey");
    if (privateKey == json.end()) return fmt::format("{}: the field \"prefsPrivateKey\" is missing", name);
    if (!privateKey->is_string() || !IsAlnumText(privateKey->get<std::string>(), kPrivateKeyLength)) {
        return fmt::format(
            "{}: the field \"prefsPrivateKey\" must be a string of {} ASCII letters and digits", name,
            kPrivateKeyLength);
    }
    settings.privateKey = privateKey->get<std::string>();

    const auto keys = json.find("prefsKeys");
    if (keys == json.end()) return fmt::format("{}: the field \"prefsKeys\" is missing", name);
    bool valid = keys->is_array() && keys->size() == kKeyCount;
    for (size_t i = 0; valid && i < kKeyCount; ++i) {
        const auto& entry = (*keys)[i];
        valid = entry.is_string() && IsAlnumText(entry.get<std::string>(), kKeyLength);
        if (valid) settings.keys[i] = entry.get<std::string>();
    }
    if (!valid) {
        return fmt::format(
            "{}: the field \"prefsKeys\" must be an array of {} strings of {} ASCII letters and digits", name,
            kKeyCount, kKeyLength);
    }
    g_settings = std::move(settings);
    return {};
}

bool EncryptedPrefs::SettingsLoaded() {
    return CurrentSettings() != nullptr;
}

void EncryptedPrefs::ForgetSettingsForTests() {
    g_settings.reset();
    g_lazyLoadTried = false;
    g_refusalLogged = false;
}

void EncryptedPrefs::SetInt(std::string_view key, int value) {
    const Settings* settings = SettingsForWrite(key);
    if (!settings) return;
    const bool same =
        PreferenceStore::TypeOf(key) == PreferenceStore::Type::Int && PreferenceStore::GetInt(key) == value;
    Write(*settings, key, "int", IntText(value).View(), same, [&] { PreferenceStore::SetInt(key, value); });
}

void EncryptedPrefs::SetFloat(std::string_view key, float value) {
    const Settings* settings = SettingsForWrite(key);
    if (!settings) return;
    const float stored = PreferenceStore::GetFloat(key);
    const bool same = PreferenceStore::TypeOf(key) == PreferenceStore::Type::Float &&
                      std::memcmp(&stored, &value, sizeof value) == 0;
    Write(*settings, key, "float", FloatText(value).View(), same,
          [&] { PreferenceStore::SetFloat(key, value); });
}

void EncryptedPrefs::SetString(std::string_view key, std::string_view value) {
    const Settings* settings = SettingsForWrite(key);
    if (!settings) return;
    const std::string copy(value);  // `value` may view the stored string that the write replaces
    const auto stored = PreferenceStore::FindString(key);
    const bool same = stored && *stored == copy;
    Write(*settings, key, "string", copy, same, [&] { PreferenceStore::SetString(key, copy); });
}

int EncryptedPrefs::GetInt(std::string_view key, int defaultValue) {
    const int v = PreferenceStore::GetInt(key);
    return CheckEncryption(key, "int", IntText(v).View()) ? v : defaultValue;
}

float EncryptedPrefs::GetFloat(std::string_view key, float defaultValue) {
    const float v = PreferenceStore::GetFloat(key);
    return CheckEncryption(key, "float", FloatText(v).View()) ? v : defaultValue;
}

std::string EncryptedPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::string v = PreferenceStore::GetString(key);
    if (CheckEncryption(key, "string", v)) return v;
    return std::string(defaultValue);
}

int EncryptedPrefs::GetInt(std::string_view key) {
    return GetInt(key, 0);
}
float EncryptedPrefs::GetFloat(std::string_view key) {
    return GetFloat(key, 0.0f);
}
std::string EncryptedPrefs::GetString(std::string_view key) {
    return GetString(key, {});
}

bool EncryptedPrefs::HasKey(std::string_view key) {
    return PreferenceStore::HasKey(key);
}

void EncryptedPrefs::DeleteKey(std::string_view key) {
    PreferenceStore::Batch batch;
    PreferenceStore::DeleteKey(key);
    PreferenceStore::DeleteKey(CheckKey(key));
    PreferenceStore::DeleteKey(UsedKeyKey(key));
}

std::string EncryptedPrefs::Md5(std::string_view strToEncrypt) {
    return Digest::Hex(DigestKind::Md5, strToEncrypt);
}

void EncryptedPrefs::SaveEncryption(std::string_view key, std::string_view type, std::string_view value) {
    const Settings* settings = SettingsForWrite(key);
    if (!settings) return;
    SaveEncryptionWith(*settings, key, type, value, DrawKeyIndex());
}

bool EncryptedPrefs::CheckEncryption(std::string_view key, std::string_view type, std::string_view value) {
    const Settings* settings = CurrentSettings();
    if (!settings) return false;
    const int index = PreferenceStore::GetInt(UsedKeyKey(key));
    if (index < 0 || index >= static_cast<int>(kKeyCount)) return false;
    const auto stored = PreferenceStore::FindString(CheckKey(key));
    if (!stored) return false;
    char check[32];
    return CheckValue(*settings, key, type, index, value, check) &&
           *stored == std::string_view(check, sizeof check);
}

}  // namespace rl
