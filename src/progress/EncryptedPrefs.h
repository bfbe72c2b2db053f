#pragma once
// The protected preference store: int, float and string values in the plain PreferenceStore, each with a
// check value that a value edited outside the game fails.
//
// For a key K the plain store holds K (the value, with its own type), K + "_encryption_check" (string:
// the MD5 of the check text, 32 lowercase hex digits) and K + "_used_key" (int 0-4: which entry of `keys`
// the check text used). The check text is K_T_privateKey_S_V: the key, the type word ("int", "float" or
// "string"), the private key, the chosen entry of `keys` and the value text, joined by "_". The value
// text of an int is its decimal text; of a float, the single-precision floor(value * 1000) in general
// number text (plain digits below 1e15, "1E+15" form from there on); of a string, the string. So a float
// is checked to whole thousandths; it is stored at full precision.
//
// A missing value, a value whose check fails, or a value written by the plain store under a protected
// key reads as the default. A protected set writes the value and both companions in one transaction, so
// a crash never leaves a value without its matching check. A set of the value the key already holds, with
// a check that holds, writes nothing (it still draws its key index, so the random numbers run on alike).
//
// `privateKey` (37 ASCII letters and digits) and `keys` (5 entries of 8) come from data/settings.json
// ("prefsPrivateKey", "prefsKeys"); they must never change for an installation, since every stored value
// would then read as its default. Without them every protected read gives the default and every
// protected write is refused (never written with a wrong check).
//
// Main thread only.
#include <filesystem>
#include <string>
#include <string_view>

namespace rl {

class EncryptedPrefs {
public:
    // Loads `privateKey` and `keys` from a settings file. Returns "" when loaded, else a message naming the
    // file and the field at fault (never the secrets); the settings loaded before, if any, stay.
    // When never called, the first protected operation loads ContentFolder::Path() / "settings.json".
    static std::string LoadSettings(const std::filesystem::path& file);
    static bool SettingsLoaded();

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static int GetInt(std::string_view key, int defaultValue);
    static float GetFloat(std::string_view key, float defaultValue);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    // Defaults 0, 0.0 and "".
    static int GetInt(std::string_view key);
    static float GetFloat(std::string_view key);
    static std::string GetString(std::string_view key);

    // Whether the plain store holds K; the check is not consulted.
    static bool HasKey(std::string_view key);
    // Removes K and both companions.
    static void DeleteKey(std::string_view key);

    // MD5 of the UTF-8 bytes of the text: 32 lowercase hex digits.
    static std::string Md5(std::string_view strToEncrypt);
    // Writes the check value and key index of K for type word `type` and value text `value`, drawing the
    // key index at random.
    static void SaveEncryption(std::string_view key, std::string_view type, std::string_view value);
    // Whether the stored check value of K matches type word `type` and value text `value`.
    static bool CheckEncryption(std::string_view key, std::string_view type, std::string_view value);

    // Test hook: forgets the loaded settings, so the next protected operation loads them again.
    static void ForgetSettingsForTests();
};

}  // namespace rl
