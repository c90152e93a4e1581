// The render device's shader text: the preludes every effect stage is compiled with (the clip-space and
// pre-transformed position conversions, the alpha test done in the shader), the built-in program's stages, and
// the programs made from them, the built-in ones one for each set of stage operations in use.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/RenderDeviceContext.h"

namespace platform {
namespace {

// Turns shader source into linked GL programs and keeps their uniform uploads to those that change
// something. CreateProgram puts a prelude before each stage's text, compiles and links, and hands
// the GL name to a Program, whose setters pass through Prepare to skip values the program already
// holds. UseBuiltIn makes a built-in program for a set of stage operations at its first use,
// caches it by key and falls back to the general one, recording its uploads in the BuiltIn rather
// than through Prepare. Creating, binding and uploading need one of the device's contexts current
// on the calling thread.
const char* kVertexPrelude =
    "#version 330 core\n"
    "#define LV_POSITION 0\n"
    "#define LV_NORMAL 1\n"
    "#define LV_DIFFUSE 2\n"
    "#define LV_TEXCOORD0 3\n"
    // The game's clip space has y up and z from 0 to w; rows of every target run top-down here, so y turns over.
    "vec4 lvClip(vec4 c) { return vec4(c.x, -c.y, 2.0 * c.z - c.w, c.w); }\n"
    // Pre-transformed positions (x, y in target pixels, z, 1/w) to clip space for the current viewport, as the
    // built-in pipeline places them.
    "uniform vec4 lv_Viewport;\n"
    "vec4 lvPretransformed(vec4 p) {\n"
    "    float w = p.w != 0.0 ? 1.0 / p.w : 1.0;\n"
    "    vec2 ndc = vec2((p.x - lv_Viewport.x) / lv_Viewport.z * 2.0 - 1.0,\n"
    "                    1.0 - (p.y - lv_Viewport.y) / lv_Viewport.w * 2.0);\n"
    "    return lvClip(vec4(ndc * w, p.z * w, w));\n"
    "}\n"
    "#line 1\n";

// The alpha is rounded to a whole step from 0 to 255 before it is compared, so that the equality
// tests can match a whole reference: an alpha of 0.5 gives floor(127.5 + 0.5) = 128. Comparisons
// other than 1 to 7 pass everything.
const char* kFragmentPrelude =
    "#version 330 core\n"
    "uniform int lv_AlphaFunc;\n"   // 0: no test, else the comparison (Cmp)
    "uniform float lv_AlphaRef;\n"  // 0..255
    // Whether the alpha passes the test of the comparison (0: no test).
    "bool lvAlphaPasses(int func, float alpha) {\n"
    "    float a = floor(clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);\n"
    "    if (func == 1) return false;\n"
    "    if (func == 2) return a < lv_AlphaRef;\n"
    "    if (func == 3) return a == lv_AlphaRef;\n"
    "    if (func == 4) return a <= lv_AlphaRef;\n"
    "    if (func == 5) return a > lv_AlphaRef;\n"
    "    if (func == 6) return a != lv_AlphaRef;\n"
    "    if (func == 7) return a >= lv_AlphaRef;\n"
    "    return true;\n"
    "}\n"
    "vec4 lvAlphaTest(vec4 c) {\n"
    "    if (lv_AlphaFunc != 0 && !lvAlphaPasses(lv_AlphaFunc, c.a)) discard;\n"
    "    return c;\n"
    "}\n"
    "#line 1\n";

// GL's length counts the terminating zero and is 0 when there is no log. The buffer therefore has
// at least one character, and cutting at the first zero gives an empty string in that case.
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    return log;
}

GLuint CompileStage(GLenum kind, const char* prelude, std::string_view source, std::string* log) {
    const GLuint shader = glCreateShader(kind);
    // The prelude goes first because #version must come before any other code. Its closing #line
    // makes compile messages count lines from the start of the caller's source.
    const GLchar* parts[2] = {prelude, source.data()};
    // Lengths are passed because a string_view need not end in a zero.
    const GLint lengths[2] = {static_cast<GLint>(std::strlen(prelude)), static_cast<GLint>(source.size())};
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The message is appended, so one log can hold the failures of both stages.
        if (log) *log += (kind == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + ShaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// In the vector-times-matrix product each clip coordinate is the dot product of the position with
// one column, which is why the attributes carry columns. Both branches end in lvClip, which maps z
// from 0..w to -w..w. For a pre-transformed point at (400, 0) with 1/w of 1 in an 800 by 600
// viewport at the origin, ndc is (0, 1) and the turned clip position is (0, -1), GL's lowest row,
// which holds the target's top.
const char* const kBuiltInVertex = R"(
layout(location = LV_POSITION) in vec4 aPosition;
layout(location = LV_DIFFUSE) in vec4 aDiffuse;
layout(location = LV_TEXCOORD0) in vec2 aTexCoord;
// World x view x projection, column by column: a vertex attribute, so that draws with their own transforms
// share one draw call.
layout(location = 4) in vec4 aWorldViewProj0;
layout(location = 5) in vec4 aWorldViewProj1;
layout(location = 6) in vec4 aWorldViewProj2;
layout(location = 7) in vec4 aWorldViewProj3;
uniform int uPretransformed;
out vec4 vDiffuse;
out vec2 vTexCoord;
void main() {
    vDiffuse = aDiffuse;
    vTexCoord = aTexCoord;
    if (uPretransformed != 0)
        gl_Position = lvPretransformed(aPosition);
    else
        gl_Position = lvClip(vec4(aPosition.xyz, 1.0) *
                             mat4(aWorldViewProj0, aWorldViewProj1, aWorldViewProj2, aWorldViewProj3));
}
)";

// Operation 1 for the colour leaves the diffuse colour and its alpha as they are, whatever the
// alpha operation says; operation 1 for the alpha alone keeps the diffuse alpha. An operation
// Combine does not list yields its first argument. With LV_ALPHA_FUNC defined the comparison is
// fixed, but the reference is still read from lv_AlphaRef.
const char* const kBuiltInFragment = R"(
in vec4 vDiffuse;
in vec2 vTexCoord;
uniform sampler2D uTexture0;
// A program made for one set of operations has them (and the alpha test's comparison) defined as constants;
// the general one reads them from uniforms.
#ifndef LV_COLOR_OP
uniform int uColorOp, uColorArg1, uColorArg2, uAlphaOp, uAlphaArg1, uAlphaArg2;
#define LV_COLOR_OP uColorOp
#define LV_COLOR_ARG1 uColorArg1
#define LV_COLOR_ARG2 uColorArg2
#define LV_ALPHA_OP uAlphaOp
#define LV_ALPHA_ARG1 uAlphaArg1
#define LV_ALPHA_ARG2 uAlphaArg2
#endif
uniform vec4 uTFactor;
layout(location = 0) out vec4 fragColor;
// A second target is bound while the frame's bright parts are collected; what the built-in pipeline draws is not
// bright, and covers the bright parts below it as far as it is opaque.
layout(location = 1) out vec4 fragBright;
vec4 Arg(int a, vec4 tex) {
    if (a == 2) return tex;
    if (a == 3) return uTFactor;
    return vDiffuse;  // diffuse, and the current colour, which is the diffuse one at stage 0
}
vec4 Combine(int op, vec4 a, vec4 b) {
    if (op == 2) return a;
    if (op == 3) return b;
    if (op == 4) return a * b;
    if (op == 5) return clamp(a * b * 2.0, 0.0, 1.0);
    if (op == 6) return clamp(a * b * 4.0, 0.0, 1.0);
    if (op == 7) return clamp(a + b, 0.0, 1.0);
    if (op == 8) return clamp(a + b - 0.5, 0.0, 1.0);
    if (op == 9) return clamp((a + b - 0.5) * 2.0, 0.0, 1.0);
    if (op == 10) return clamp(a - b, 0.0, 1.0);
    return a;
}
void main() {
    vec4 tex = texture(uTexture0, vTexCoord);
    vec4 c = vDiffuse;
    if (LV_COLOR_OP != 1) {
        c.rgb = Combine(LV_COLOR_OP, Arg(LV_COLOR_ARG1, tex), Arg(LV_COLOR_ARG2, tex)).rgb;
        if (LV_ALPHA_OP != 1) c.a = Combine(LV_ALPHA_OP, Arg(LV_ALPHA_ARG1, tex), Arg(LV_ALPHA_ARG2, tex)).a;
    }
#ifdef LV_ALPHA_FUNC
    if (!lvAlphaPasses(LV_ALPHA_FUNC, c.a)) discard;
    fragColor = c;
#else
    fragColor = lvAlphaTest(c);
#endif
    fragBright = vec4(0.0, 0.0, 0.0, fragColor.a);
}
)";

// ---- Program --------------------------------------------------------------------------------------------------

Program::~Program() {
    if (!device_) return;
    // This comes before the deletion because GL may give a freed name to a later program, and a
    // context that still remembered the name would mistake one for the other.
    device_->Forget(this, 0, name_);
    if (device_->Current()) glDeleteProgram(name_);
}

// Looks a name up once and keeps the answer, including -1 for a uniform the program lacks, so
// repeated calls for a missing name do not ask GL again. The first lookup of a name is a GL call
// even through the const methods.
Program::Uniform* Program::Find(const char* name) const {
    for (Uniform& u : uniforms_)
        if (u.name == name) return &u;
    uniforms_.push_back(Uniform{name, glGetUniformLocation(name_, name), {}});
    return &uniforms_.back();
}

int Program::Location(const char* name) const { return Find(name)->location; }

bool Program::Use() {
    ContextState* c = device_->Current();
    if (!c) return false;
    device_->UseProgramName(*c, name_);
    return true;
}

// The uniform's location when the value is to be uploaded; -1 when the program has no such uniform (false) or the
// uniform already holds these bytes (true, nothing to upload: the values belong to the program, and every upload
// goes through here).
int Program::Prepare(const char* name, const void* values, size_t bytes, bool* ok) {
    Uniform* u = Find(name);
    *ok = false;
    if (u->location < 0 || !device_->Current()) return -1;
    *ok = true;
    // A new entry holds no bytes, so its first value is uploaded even if it is all zeros. A
    // different array length also counts as a change: one matrix is 64 bytes, two are 128.
    if (u->value.size() == bytes && std::memcmp(u->value.data(), values, bytes) == 0) return -1;
    // glUniform calls write to the program in use, so this one has to be bound before the caller
    // uploads.
    if (!Use()) {
        *ok = false;
        return -1;
    }
    const auto* b = static_cast<const unsigned char*>(values);
    // The bytes are recorded before they reach GL. A caller that gets a location must upload
    // exactly these values at once, or later calls would skip an upload that is still needed.
    u->value.assign(b, b + bytes);
    return u->location;
}

bool Program::HasUniform(const char* name) const { return Location(name) >= 0; }

bool Program::SetMatrix(const char* name, const float* m16) { return SetMatrixArray(name, m16, 1); }

bool Program::SetMatrixArray(const char* name, const float* m16s, int count) {
    if (count <= 0) return false;
    bool ok = false;
    const int loc = Prepare(name, m16s, sizeof(float) * 16 * static_cast<size_t>(count), &ok);
    // Uploaded row by row, so `v * M` in the shader is the row-vector product.
    if (loc >= 0) glUniformMatrix4fv(loc, count, GL_TRUE, m16s);
    // An unchanged value gives location -1 but is still a success, so the result comes from ok and
    // not from the location.
    return ok;
}

bool Program::SetFloat(const char* name, float v) { return SetVectorArray(name, &v, 1, 1); }

bool Program::SetInt(const char* name, int v) {
    bool ok = false;
    const int loc = Prepare(name, &v, sizeof v, &ok);
    if (loc >= 0) glUniform1i(loc, v);
    return ok;
}

bool Program::SetVector(const char* name, const float* v, int components) {
    return SetVectorArray(name, v, components, 1);
}

// The values are packed without padding: three vectors of 3 components are 9 floats, 36 bytes.
bool Program::SetVectorArray(const char* name, const float* v, int components, int count) {
    if (count <= 0 || components < 1 || components > 4) return false;
    bool ok = false;
    const int loc = Prepare(name, v, sizeof(float) * static_cast<size_t>(components) * static_cast<size_t>(count), &ok);
    if (loc < 0) return ok;
    switch (components) {
    case 1: glUniform1fv(loc, count, v); break;
    case 2: glUniform2fv(loc, count, v); break;
    case 3: glUniform3fv(loc, count, v); break;
    case 4: glUniform4fv(loc, count, v); break;
    }
    return true;
}

// A sampler uniform holds a texture unit's number, and stage numbers are used as unit numbers.
bool Program::SetSampler(const char* name, int stage) {
    if (stage < 0 || stage >= kMaxTextureStages) return false;
    return SetInt(name, stage);
}

std::unique_ptr<Program> RenderDevice::CreateProgram(std::string_view vertexSource, std::string_view fragmentSource,
                                                     std::string* log) {
    if (!Current()) {
        if (log) *log = "no current context";
        return nullptr;
    }
    // Both stages are compiled before either result is checked, so a log reports the errors of
    // both.
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, kVertexPrelude, vertexSource, log);
    const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, kFragmentPrelude, fragmentSource, log);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only marks attached shaders for deletion and frees them with the program, so this is
    // right whether or not the link succeeds.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        if (log) {
            GLint length = 0;
            glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
            std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
            glGetProgramInfoLog(program, length, nullptr, text.data());
            *log += "link: " + std::string(text.c_str());
        }
        glDeleteProgram(program);
        return nullptr;
    }
    std::unique_ptr<Program> p(new Program());
    // The destructor deletes the GL program only when device_ is set.
    p->device_ = this;
    p->name_ = program;
    // A location is -1 when the linked program does not use that prelude uniform, as when its
    // vertex stage never calls lvPretransformed.
    p->alphaFuncLocation_ = glGetUniformLocation(program, "lv_AlphaFunc");
    p->alphaRefLocation_ = glGetUniformLocation(program, "lv_AlphaRef");
    p->viewportLocation_ = glGetUniformLocation(program, "lv_Viewport");
    return p;
}

// The defines land between the fragment prelude and the built-in text, so #version stays first and
// the #ifndef sees them. Empty defines make the general program.
std::unique_ptr<RenderDevice::BuiltIn> RenderDevice::MakeBuiltIn(const std::string& defines, std::string* log) {
    auto b = std::make_unique<BuiltIn>();
    b->program = CreateProgram(kBuiltInVertex, defines + kBuiltInFragment, log);
    if (!b->program) return nullptr;
    b->program->SetSampler("uTexture0", 0);
    const GLuint name = b->program->name_;
    b->pretransformed = glGetUniformLocation(name, "uPretransformed");
    // The order must be that of the TSS indices, since entry i is uploaded from stage state i.
    const char* const stageNames[TSS::Count] = {"uColorOp",  "uColorArg1", "uColorArg2",
                                                "uAlphaOp", "uAlphaArg1", "uAlphaArg2"};
    // Programs made with defines do not declare these uniforms, so their locations are -1 and
    // UseBuiltIn skips them.
    for (uint32_t i = 0; i < TSS::Count; ++i) b->stage[i] = glGetUniformLocation(name, stageNames[i]);
    b->textureFactor = glGetUniformLocation(name, "uTFactor");
    return b;
}

Program& RenderDevice::UseBuiltIn(ContextState& c) {
    const uint32_t* stage = c.tss[0];
    // With the test off the comparison counts as 0, so changing it then does not call for another
    // program.
    const uint32_t alphaFunc = c.rs[RS::AlphaTestEnable] ? c.rs[RS::AlphaFunc] : 0;
    // The set as a key: each operation and argument below 256, the comparison 0 to 8; the general program
    // draws any other.
    bool known = alphaFunc <= Cmp::Always;
    uint64_t key = alphaFunc;
    for (uint32_t i = 0; i < TSS::Count; ++i) {
        known = known && stage[i] < 256;
        // Operations and arguments 4, 2, 1, 2, 2, 1 without an alpha test give the key
        // 0x040201020201; comparison 5 puts 05 in front. A value of 257 would be masked to 1 and
        // share another set's key, which is why known keeps such sets out of the map.
        key = key << 8 | (stage[i] & 0xFF);
    }
    BuiltIn* b = builtIn_.get();
    if (known) {
        // Contexts on different threads share this map. The lock is held while a program is built,
        // so two threads cannot build the same set twice.
        std::lock_guard<std::mutex> lock(builtInMutex_);
        auto it = builtInMade_.find(key);
        if (it == builtInMade_.end()) {
            std::string defines;
            const char* const macros[TSS::Count] = {"LV_COLOR_OP", "LV_COLOR_ARG1", "LV_COLOR_ARG2",
                                                    "LV_ALPHA_OP", "LV_ALPHA_ARG1", "LV_ALPHA_ARG2"};
            for (uint32_t i = 0; i < TSS::Count; ++i)
                defines += "#define " + std::string(macros[i]) + " " + std::to_string(stage[i]) + "\n";
            defines += "#define LV_ALPHA_FUNC " + std::to_string(alphaFunc) + "\n";
            // A failed build is stored as null: it is not tried again for each draw, and the
            // general program stands in.
            it = builtInMade_.emplace(key, MakeBuiltIn(defines, nullptr)).first;
        }
        if (it->second) b = it->second.get();
    }
    UseProgramName(c, b->program->name_);
    // Until the first use the uploaded fields describe nothing GL has received, so everything is
    // sent once; after that only differences are.
    const bool all = !b->uploadedAny;
    b->uploadedAny = true;
    const int pretransformed = (c.fvf & kFvfXyzRhw) ? 1 : 0;
    if (all || b->uploadedPretransformed != pretransformed) {
        b->uploadedPretransformed = pretransformed;
        glUniform1i(b->pretransformed, pretransformed);
    }
    for (uint32_t i = 0; i < TSS::Count; ++i)
        if (b->stage[i] >= 0 && (all || b->uploadedStage[i] != stage[i])) {
            b->uploadedStage[i] = stage[i];
            glUniform1i(b->stage[i], static_cast<GLint>(stage[i]));
        }
    if (b->textureFactor >= 0 && (all || b->uploadedFactor != c.rs[RS::TextureFactor])) {
        b->uploadedFactor = c.rs[RS::TextureFactor];
        float factor[4];
        // The packed colour is ARGB but the shader wants RGBA: 0x80FF0000 becomes (1, 0, 0,
        // 0.502).
        ArgbToFloats(b->uploadedFactor, factor);
        glUniform4fv(b->textureFactor, 1, factor);
    }
    // The alpha reference, the viewport and the general program's lv_AlphaFunc are not set here;
    // the returned Program carries their locations.
    return *b->program;
}

}  // namespace platform
