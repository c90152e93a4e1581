/*
 * Reads effect text into an EffectDesc and writes one back as text. ParseEffect goes line by line:
 * directives add samplers, techniques and passes or choose the string that following lines are
 * appended to, and completeness is checked once the text ends. WriteEffect emits the parts in an
 * order the parser accepts, with common code ahead of the techniques. The sampler numbers are
 * shared by ParseSamplerOption and the two name functions, so a new filter or address mode has to
 * be added on both sides.
 */
#include "engine/assets/EffectFile.h"

#include <sstream>

namespace kovolib {
namespace {

// Splits at whitespace; a blank line gives an empty list, which the parser uses as its test for
// blank.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

bool ParseSamplerOption(const std::string& option, EffectSamplerDesc* s) {
    // Splits at the first equals sign, so a texture value may itself contain one. Keys and values
    // must match exactly, including case.
    const size_t eq = option.find('=');
    if (eq == std::string::npos) return false;
    const std::string key = option.substr(0, eq);
    const std::string value = option.substr(eq + 1);
    if (key == "texture" && !value.empty()) {
        s->texture = value;
        return true;
    }
    if (key == "filter") {
        // The comma expression stores the number and then returns true.
        if (value == "point") return s->filter = 1, true;
        if (value == "linear") return s->filter = 2, true;
        return false;
    }
    if (key == "address") {
        if (value == "wrap") return s->address = 1, true;
        if (value == "mirror") return s->address = 2, true;
        if (value == "clamp") return s->address = 3, true;
        if (value == "border") return s->address = 4, true;
        return false;
    }
    return false;
}

// A number other than 1 is written as linear, just as AddressName falls back to wrap; these are
// also the defaults of EffectSamplerDesc.
const char* FilterName(uint32_t f) { return f == 1 ? "point" : "linear"; }
const char* AddressName(uint32_t a) {
    switch (a) {
        case 2: return "mirror";
        case 3: return "clamp";
        case 4: return "border";
        default: return "wrap";
    }
}

}  // namespace

bool ParseEffect(const uint8_t* data, size_t size, EffectDesc* out, std::string* error) {
    *out = EffectDesc();
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Points into *out at the string now collecting code, or is null when no section is open.
    std::string* section = nullptr;
    bool header = false;
    int lineNumber = 0;
    // Clears the result so that a failed parse leaves no partial description behind; error may be
    // null.
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
        *out = EffectDesc();
        return false;
    };
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber;
        // Every carriage return at a line's end goes, not only one: the writer ends lines in a bare line feed, so
        // a line kept ending in "\r" would lose it on the next round trip.
        while (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find('\0') != std::string::npos) return fail("a NUL byte in the text");
        // Only an @ in the first column makes a directive. An indented one is ordinary section
        // text, and blank lines inside a section are kept.
        if (line.empty() || line[0] != '@') {
            if (!header) {
                if (Words(line).empty()) continue;
                return fail("text before the @effect header");
            }
            if (!section) {
                if (Words(line).empty()) continue;
                return fail("code outside a section");
            }
            *section += line;
            *section += '\n';
            continue;
        }
        // The line starts with @, so there is at least one word and w[0] exists.
        const std::vector<std::string> w = Words(line);
        const std::string& d = w[0];
        if (!header) {
            if (d != "@effect" || w.size() != 2 || w[1] != "1") return fail("not an effect file (version 1)");
            header = true;
            continue;
        }
        // Repeating one of these directives reopens the same string, and the new lines are added
        // after the earlier ones.
        if (d == "@vertex-common" || d == "@fragment-common") {
            if (!out->techniques.empty()) return fail("common code after the first technique");
            section = d == "@vertex-common" ? &out->vertexCommon : &out->fragmentCommon;
        } else if (d == "@sampler") {
            if (w.size() < 2) return fail("a sampler without a name");
            EffectSamplerDesc s;
            s.name = w[1];
            // The texture parameter defaults to the sampler's own name until an option replaces
            // it.
            s.texture = w[1];
            for (size_t i = 2; i < w.size(); ++i)
                if (!ParseSamplerOption(w[i], &s)) return fail("bad sampler option " + w[i]);
            for (const EffectSamplerDesc& other : out->samplers)
                if (other.name == s.name) return fail("sampler " + s.name + " declared twice");
            out->samplers.push_back(s);
            section = nullptr;
        } else if (d == "@technique") {
            if (w.size() != 2) return fail("a technique needs one name");
            for (const EffectTechniqueDesc& t : out->techniques)
                if (t.name == w[1]) return fail("technique " + w[1] + " declared twice");
            out->techniques.push_back({w[1], {}});
            section = nullptr;
        } else if (d == "@pass") {
            if (out->techniques.empty()) return fail("a pass outside a technique");
            out->techniques.back().passes.emplace_back();
            // Adding a pass can move the earlier ones in memory, so a section pointer into them
            // must not survive. It also forces a stage directive before any code.
            section = nullptr;
        } else if (d == "@vertex" || d == "@fragment") {
            if (out->techniques.empty() || out->techniques.back().passes.empty()) return fail("a stage outside a pass");
            EffectPassDesc& pass = out->techniques.back().passes.back();
            section = d == "@vertex" ? &pass.vertex : &pass.fragment;
            if (!section->empty()) return fail("a stage given twice");
        } else {
            return fail("unknown directive " + d);
        }
    }
    // Failures from here on carry the number of the last line read, or 0 for empty input.
    if (!header) return fail("not an effect file (version 1)");
    if (out->techniques.empty()) return fail("no technique");
    for (const EffectTechniqueDesc& t : out->techniques) {
        if (t.passes.empty()) return fail("technique " + t.name + " has no pass");
        for (const EffectPassDesc& p : t.passes)
            if (p.vertex.empty() || p.fragment.empty()) return fail("a pass of " + t.name + " lacks a stage");
    }
    return true;
}

std::string WriteEffect(const EffectDesc& desc) {
    std::string out = "@effect 1\n";
    auto section = [&out](const char* directive, const std::string& code) {
        out += directive;
        out += '\n';
        out += code;
        // The next directive has to start in the first column, so code without a final line feed
        // gets one. Parsed sections already end in one and pass through unchanged.
        if (!code.empty() && code.back() != '\n') out += '\n';
    };
    if (!desc.vertexCommon.empty()) section("@vertex-common", desc.vertexCommon);
    if (!desc.fragmentCommon.empty()) section("@fragment-common", desc.fragmentCommon);
    for (const EffectSamplerDesc& s : desc.samplers) {
        out += "@sampler " + s.name;
        // Left out when it equals the name, since the parser fills in that default.
        if (s.texture != s.name) out += " texture=" + s.texture;
        out += std::string(" filter=") + FilterName(s.filter) + " address=" + AddressName(s.address) + "\n";
    }
    for (const EffectTechniqueDesc& t : desc.techniques) {
        out += "@technique " + t.name + "\n";
        for (const EffectPassDesc& p : t.passes) {
            out += "@pass\n";
            section("@vertex", p.vertex);
            section("@fragment", p.fragment);
        }
    }
    return out;
}

}  // namespace kovolib
