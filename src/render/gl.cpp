/*
 * Builds shader programs, streams vertex data and reports on the driver; all of it needs a current
 * GL context. Program::Build first tries a cached binary through LoadBinary, and compiles the
 * sources when there is none or the driver refuses it. A program linked from source then goes back
 * to the cache through KeepBinary. StreamBuffer needs Create before its first Upload, since Create
 * makes the GL buffer that Upload binds.
 */
#include "render/gl.h"

#include <cstring>
#include <vector>

#include "render/program_cache.h"

namespace render {

namespace {

// Returns 0 on failure, with the shader already deleted and `log` filled; on success the caller
// owns the shader and must delete it.
GLuint Compile(GLenum kind, const char* source, std::string& log) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // GL counts the closing null in the length, so 0 or 1 means no text. One zero byte is kept
        // even then, so the data still reads as an empty C string.
        std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        log = text.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

Program::~Program() {
    if (program) glDeleteProgram(program);
}

// On success `program` is linked and ready; on refusal it goes back to 0, so Build can start over
// from source.
bool Program::LoadBinary(const ProgramCache::Entry& entry) {
    program = glCreateProgram();
    glProgramBinary(program, entry.format, entry.binary.data(), static_cast<GLsizei>(entry.binary.size()));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return true;
    // A refused binary may leave an error behind; the set-up after it, built
    // from source, must not be taken for failed.
    while (glGetError() != GL_NO_ERROR) {
    }
    glDeleteProgram(program);
    program = 0;
    return false;
}

void Program::KeepBinary(std::string_view name, uint64_t sourceHash, ProgramCache& cache) const {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    // No binary to be had is no error: the program works, it is just not cached.
    if (length <= 0) return;
    ProgramCache::Entry entry;
    entry.name = name;
    entry.sourceHash = sourceHash;
    entry.binary.resize(static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, entry.binary.data());
    if (written <= 0) return;
    // Trimmed to what the driver wrote, as the whole vector is later handed back to
    // glProgramBinary.
    entry.binary.resize(static_cast<size_t>(written));
    entry.format = format;
    cache.Store(std::move(entry));
}

bool Program::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                    std::string& error, ProgramCache* cache) {
    const uint64_t sourceHash = cache ? SourceHash(vertexSource, fragmentSource) : 0;
    if (cache) {
        if (const ProgramCache::Entry* entry = cache->Find(name, sourceHash)) {
            if (LoadBinary(*entry)) {
                ++cache->loaded;
                return true;
            }
            cache->Drop(name);  // made by a driver build that reads the same but is not
        }
    }
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // The hint must be set before linking, because it takes effect at the next link.
    if (cache) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    // Still attached, the shaders are only marked for deletion here; GL frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, text.data());
        error = std::string(name) + " link: " + text.data();
        glDeleteProgram(program);
        program = 0;
        return false;
    }
    if (cache) {
        ++cache->compiled;
        KeepBinary(name, sourceHash, *cache);
    }
    return true;
}

StreamBuffer::~StreamBuffer() {
    if (buffer) glDeleteBuffers(1, &buffer);
}

void StreamBuffer::Create(GLenum target) {
    bufferTarget = target;
    glGenBuffers(1, &buffer);
}

void StreamBuffer::Upload(const void* data, size_t bytes) {
    // Bound even when there are no bytes, so the caller can rely on the binding afterwards.
    glBindBuffer(bufferTarget, buffer);
    if (bytes > capacityBytes) {
        // Grow with headroom so a slowly growing scene does not reallocate every frame.
        capacityBytes = bytes + bytes / 2 + 4096;
        // Null data reserves storage without filling it. A first upload of 10000 bytes reserves
        // 10000 + 5000 + 4096 = 19096, and later ones up to that size reuse it.
        glBufferData(bufferTarget, static_cast<GLsizeiptr>(capacityBytes), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) glBufferSubData(bufferTarget, 0, static_cast<GLsizeiptr>(bytes), data);
}

std::string DriverDescription() {
    std::string d;
    for (GLenum e : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION}) {
        const char* s = reinterpret_cast<const char*>(glGetString(e));
        // glGetString gives null on an error; the "?" keeps the text at four lines.
        d += s ? s : "?";
        d += '\n';
    }
    return d;
}

bool HasProgramBinaries() {
    // Stays 0 if the driver does not know the query, which then reads as no support.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

std::string GlErrorText() {
    // Reading an error also clears it, so a second call does not report the same one again.
    switch (glGetError()) {
        case GL_NO_ERROR:
            return {};
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY";
        default:
            return "GL error";
    }
}

}  // namespace render
