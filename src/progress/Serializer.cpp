/*
 * Parses XML text into a tree of XmlNode and converts scalars to and from text for the templates
 * that map both onto typed fields. Reader moves a single cursor, pos_, forward over the text, and
 * the first false return ends the whole parse, since no caller backtracks. The Append functions
 * add to the end of the caller's string, and the Parse functions change their output only on
 * success.
 */
#include "progress/Serializer.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/Utf8.h"

namespace rl::serial_detail {
namespace {

// Limits the recursion of Element and with it the stack used. The root has depth 0, so 257 nested
// levels pass and one more is refused.
constexpr int kMaxDepth = 256;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The result is a view into the caller's text, empty when the text is all white space.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A recursive-descent reader of the XML subset that documents of plain data use: a prolog, elements with
// attributes (skipped), character data with entity and character references, CDATA, comments and
// processing instructions. No DTD internal subset.
class Reader {
public:
    // Keeps only a view, so the text must outlive the reader. The finished tree holds its own
    // strings and does not depend on it.
    explicit Reader(std::string_view text) : s_(text) {}

    std::optional<XmlNode> Document() {
        // A UTF-8 byte order mark is three bytes long and is stepped over.
        if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        if (!SkipMisc(true)) return std::nullopt;
        if (!At("<")) return std::nullopt;
        XmlNode root;
        if (!Element(root, 0)) return std::nullopt;
        // Nothing but white space, comments and processing instructions may follow the root; a
        // second element or stray text leaves pos_ short of the end and fails.
        if (!SkipMisc(false) || pos_ != s_.size()) return std::nullopt;
        return root;
    }

private:
    // substr throws when pos_ is past the end, so the cursor must never exceed the size; each
    // advance follows a match or a found delimiter, which keeps it in range. Too little remaining
    // text simply compares unequal.
    bool At(std::string_view t) const { return s_.substr(pos_, t.size()) == t; }

    bool SkipPast(std::string_view end) {
        const size_t at = s_.find(end, pos_);
        if (at == std::string_view::npos) return false;
        pos_ = at + end.size();
        return true;
    }

    // Whitespace, comments, processing instructions and (in the prolog) a doctype without internal subset.
    bool SkipMisc(bool prolog) {
        // Repeats because these pieces may come in any number and order. True means the cursor
        // stands on something else or at the end; false means a piece was not closed or a doctype
        // was refused.
        for (;;) {
            while (pos_ < s_.size() && IsSpace(s_[pos_])) ++pos_;
            if (At("<?")) {
                if (!SkipPast("?>")) return false;
            } else if (At("<!--")) {
                if (!SkipPast("-->")) return false;
            } else if (prolog && At("<!DOCTYPE")) {
                // An internal subset shows as a '[' before the first '>'. In <!DOCTYPE a [<!ENTITY
                // b "c">]> the first '>' closes the entity, the '[' lies before it, and the
                // document is refused.
                const size_t end = s_.find('>', pos_);
                if (end == std::string_view::npos ||
                    s_.substr(pos_, end - pos_).find('[') != std::string_view::npos)
                    return false;
                pos_ = end + 1;
            } else {
                return true;
            }
        }
    }

    // May return an empty name, which the callers treat as an error. The stopping character is
    // left unread, so "a/>" yields "a" and leaves "/>" for the tag's end.
    std::string_view Name() {
        const size_t start = pos_;
        while (pos_ < s_.size() && !IsSpace(s_[pos_]) && s_[pos_] != '>' && s_[pos_] != '/' &&
               s_[pos_] != '=' && s_[pos_] != '<')
            ++pos_;
        return s_.substr(start, pos_ - start);
    }

    void SkipSpace() {
        while (pos_ < s_.size() && IsSpace(s_[pos_])) ++pos_;
    }

    // Expects the cursor on '&' and decodes one reference onto out. For "&#x41;" ref is "#x41",
    // the digits "41" read in base 16 give 65, and 'A' is appended. An unknown name fails the
    // document.
    bool Reference(std::string& out) {
        const size_t end = s_.find(';', pos_);
        if (end == std::string_view::npos) return false;
        const std::string_view ref = s_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        if (ref == "lt")
            out += '<';
        else if (ref == "gt")
            out += '>';
        else if (ref == "amp")
            out += '&';
        else if (ref == "quot")
            out += '"';
        else if (ref == "apos")
            out += '\'';
        else if (ref.size() > 1 && ref[0] == '#') {
            const bool hex = ref[1] == 'x';
            const std::string_view digits = ref.substr(hex ? 2 : 1);
            std::uint32_t code = 0;
            const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            // All the digits must convert, so "65a" is refused where the conversion stops. Zero,
            // surrogates and values above the last Unicode code point are refused as well.
            if (digits.empty() || r.ec != std::errc{} || r.ptr != digits.data() + digits.size() ||
                code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                return false;
            AppendUtf8(out, code);
        } else {
            return false;
        }
        return true;
    }

    // Expects the cursor on '<' and leaves it just past the element's end. Tags are matched
    // through the recursion: each call handles one element and its own end tag.
    bool Element(XmlNode& node, int depth) {
        if (depth > kMaxDepth) return false;
        ++pos_;  // '<'
        node.name = Name();
        if (node.name.empty()) return false;
        // Attributes: name = "value" or 'value', skipped.
        for (;;) {
            SkipSpace();
            if (pos_ >= s_.size()) return false;
            if (At("/>")) {
                pos_ += 2;
                return true;
            }
            if (s_[pos_] == '>') {
                ++pos_;
                break;
            }
            // A '/' that is not part of "/>" also lands here, as Name returns nothing for it.
            if (Name().empty()) return false;
            SkipSpace();
            if (!At("=")) return false;
            ++pos_;
            SkipSpace();
            if (pos_ >= s_.size() || (s_[pos_] != '"' && s_[pos_] != '\'')) return false;
            // Looks for the same quote that opened the value, so the other kind may stand inside
            // it, as in a="it's".
            const size_t close = s_.find(s_[pos_], pos_ + 1);
            if (close == std::string_view::npos) return false;
            pos_ = close + 1;
        }
        // Content.
        for (;;) {
            if (pos_ >= s_.size()) return false;
            if (At("</")) {
                pos_ += 2;
                // The end tag must repeat the name, so overlapping elements such as <a><b></a></b>
                // are refused.
                if (Name() != node.name) return false;
                SkipSpace();
                if (!At(">")) return false;
                ++pos_;
                return true;
            }
            if (At("<!--")) {
                if (!SkipPast("-->")) return false;
            } else if (At("<![CDATA[")) {
                // 9 is the length of the opening mark and 3 that of the closing one. With
                // <![CDATA[a<b]]> at position 0, start is 9, pos_ becomes 15, and the 3 characters
                // "a<b" are taken as they are, without decoding.
                const size_t start = pos_ + 9;
                if (!SkipPast("]]>")) return false;
                node.text.append(s_.substr(start, pos_ - 3 - start));
            } else if (At("<?")) {
                if (!SkipPast("?>")) return false;
            } else if (At("<")) {
                // The child is built in place. The reference stays valid during the call because
                // the recursion grows only the child's own list.
                node.children.emplace_back();
                if (!Element(node.children.back(), depth + 1)) return false;
            } else if (s_[pos_] == '&') {
                if (!Reference(node.text)) return false;
            } else {
                // Plain text runs to the next tag or reference. The runs are joined, so
                // "a<!--x-->b" gives "ab", and white space is kept; the scalar parsers trim it
                // themselves.
                const size_t end = s_.find_first_of("<&", pos_);
                const size_t stop = end == std::string_view::npos ? s_.size() : end;
                node.text.append(s_.substr(pos_, stop - pos_));
                pos_ = stop;
            }
        }
    }

    std::string_view s_;
    size_t pos_ = 0;
};

template <class N>
void AppendNumber(std::string& out, N value) {
    // Holds the shortest form of any int, float or double with room to spare, so the error code of
    // to_chars is not looked at.
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    out.append(buf, end);
}

template <class N>
bool ParseNumber(std::string_view text, N& out) {
    text = Trim(text);
    // from_chars does not take a leading plus, so one is removed here: "+5" reads as 5, while
    // "++5" is refused.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    if constexpr (std::is_floating_point_v<N>) {
        if (text == "INF") return out = std::numeric_limits<N>::infinity(), true;
        if (text == "-INF") return out = -std::numeric_limits<N>::infinity(), true;
        if (text == "NaN") return out = std::numeric_limits<N>::quiet_NaN(), true;
        // Words like "inf" and "nan" in other spellings are not numbers here.
        for (const char c : text)
            if ((c < '0' || c > '9') && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E')
                return false;
    }
    N value{};
    // The number must fill the text and fit the type: "12px", "1.5" for an int and 2147483648 for
    // an int all fail and leave out as it was.
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size()) return false;
    out = value;
    return true;
}

template <class F>
void AppendFloating(std::string& out, F value) {
    // to_chars would write "nan" and "inf", spellings that ParseNumber refuses, so these values
    // are written in the form it accepts.
    if (std::isnan(value)) {
        out.append("NaN");
    } else if (std::isinf(value)) {
        out.append(value > 0 ? "INF" : "-INF");
    } else {
        AppendNumber(out, value);
    }
}

}  // namespace

std::optional<XmlNode> ParseDocument(std::string_view text) {
    return Reader(text).Document();
}

// Quotes are left alone, which is right only for text between tags, not for attribute values.
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&':
                out.append("&amp;");
                break;
            case '<':
                out.append("&lt;");
                break;
            case '>':
                out.append("&gt;");
                break;
            // XML parsers turn a raw carriage return into a line feed; written as a reference it
            // survives reading.
            case '\r':
                out.append("&#xD;");
                break;
            default:
                out += c;
        }
    }
}

void AppendScalar(std::string& out, int value) {
    AppendNumber(out, value);
}
void AppendScalar(std::string& out, float value) {
    AppendFloating(out, value);
}
void AppendScalar(std::string& out, double value) {
    AppendFloating(out, value);
}
void AppendScalar(std::string& out, bool value) {
    out.append(value ? "true" : "false");
}

bool ParseScalar(std::string_view text, int& out) {
    return ParseNumber(text, out);
}
bool ParseScalar(std::string_view text, float& out) {
    return ParseNumber(text, out);
}
bool ParseScalar(std::string_view text, double& out) {
    return ParseNumber(text, out);
}
bool ParseScalar(std::string_view text, bool& out) {
    // Case matters, so "True" is refused.
    text = Trim(text);
    if (text == "true" || text == "1") return out = true, true;
    if (text == "false" || text == "0") return out = false, true;
    return false;
}

}  // namespace rl::serial_detail
