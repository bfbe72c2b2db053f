/*
 * Builds stored key names by joining fixed parts with the caller's names, and looks up fixed keys
 * in a constant table. Nothing here reads or writes a store. The exact spelling is the save
 * format: changing a separator or a suffix would leave values already saved under names that are
 * no longer asked for.
 */
#include "progress/Keys.h"

#include <string>

#include "platform/core/Utf8.h"

namespace rl::Keys {
namespace {

// Sums the lengths first, so the appends fit in one reservation. The pieces are views and need to
// live only until the call returns.
std::string Join(std::initializer_list<std::string_view> pieces) {
    size_t size = 0;
    for (const auto p : pieces) size += p.size();
    std::string out;
    out.reserve(size);
    for (const auto p : pieces) out.append(p);
    return out;
}

// Upper case of one code point in Latin-1 and Latin Extended-A; others unchanged.
char32_t Upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    // U+00F7 is the division sign and has no capital, so it is left out.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    // The capital of this letter lies outside Latin-1, so subtracting 0x20 would give the wrong
    // character.
    if (c == 0xFF) return 0x178;
    if (c == 0x131) return U'I';  // dotless i
    if (c == 0x17F) return U'S';  // long s
    // In these blocks a capital sits directly before its small letter, but which of the two is
    // even changes between ranges. U+017E is even and becomes U+017D; U+010D is odd and becomes
    // U+010C.
    const bool evenLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    const bool oddLower =
        (c >= 0x100 && c <= 0x137 && c != 0x130 && c != 0x131) || (c >= 0x14A && c <= 0x177);
    if (oddLower && (c & 1)) return c - 1;
    if (evenLower && !(c & 1)) return c - 1;
    return c;
}

}  // namespace

std::string EncryptionCheck(std::string_view key) {
    return Join({key, EncryptionCheckSuffix});
}
std::string UsedKey(std::string_view key) {
    return Join({key, UsedKeySuffix});
}

std::string Zbran(int index) {
    return "Zbran" + std::to_string(index);
}
std::string StatWeapon(std::string_view stat, std::string_view weapon) {
    return Join({stat, "_", weapon});
}
std::string StatMin(std::string_view stat, std::string_view weapon) {
    return Join({stat, "_min_", weapon});
}
std::string StatMax(std::string_view stat, std::string_view weapon) {
    return Join({stat, "_max_", weapon});
}
std::string StatCenaNormal(std::string_view stat, std::string_view weapon) {
    return Join({stat, "_cenaNormal_", weapon});
}
std::string StatCenaGold(std::string_view stat, std::string_view weapon) {
    return Join({stat, "_cenaGold_", weapon});
}

// Not the same as the weapon form with an empty weapon, whose key would end in an extra
// underscore.
std::string DokonceniNakupuCas(std::string_view item) {
    return Join({item, "_dokonceniNakupuCas"});
}
std::string DokonceniNakupuCas(std::string_view item, std::string_view weapon) {
    return Join({item, "_dokonceniNakupuCas_", weapon});
}
std::string DokonceniNakupuHodnota(std::string_view item) {
    return Join({item, "_dokonceniNakupuHodnota"});
}
std::string DokonceniNakupuHodnota(std::string_view item, std::string_view weapon) {
    return Join({item, "_dokonceniNakupuHodnota_", weapon});
}
std::string DokonceniNakupuPolozka(std::string_view item) {
    return Join({item, "_dokonceniNakupuPolozka"});
}
std::string DokonceniNakupuPolozka(std::string_view item, std::string_view weapon) {
    return Join({item, "_dokonceniNakupuPolozka_", weapon});
}

std::string PocetKoupeni(std::string_view itemName) {
    return Join({"pocetKoupeni_", itemName});
}
// The name is the key without any prefix, so a mission object must not share its name with another
// protected key.
std::string MiseSplnena(std::string_view missionObjectName) {
    return std::string(missionObjectName);
}

std::string Achievement(std::string_view name) {
    std::string out;
    // Enough for the result: no letter that Upper changes needs more bytes as a capital, and the
    // dotless i and long s shrink from two bytes to one.
    out.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        const Utf8Char c = DecodeUtf8At(name, i);
        // One- and two-byte sequences hold every letter that changes; anything else (an overlong form
        // included) is copied as it is.
        if (c.valid && (c.length == 1 || (c.length == 2 && c.code >= 0x80)))
            AppendUtf8(out, Upper(c.code));
        else
            out.append(name.substr(i, c.length));
        // The loop relies on a length of at least one, for malformed bytes too, to reach the end.
        i += c.length;
    }
    return out;
}

// Scans the table in order. The pointer refers to the constant table, so it stays valid and is not
// to be freed. Built keys such as zoom_min_Zbran1 give nullptr.
const FixedKey* FindFixed(std::string_view key) {
    for (const auto& entry : FixedKeys)
        if (entry.name == key) return &entry;
    return nullptr;
}

}  // namespace rl::Keys
