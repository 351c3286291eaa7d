#pragma once
// Thin OpenGL ES 3.0 helpers: shader programs, growable buffers and error text.
// The same `#version 300 es` shaders serve the desktop (Mesa) and Android.
#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "render/program_cache.h"

namespace render {

// A linked program; owns its GL name.
class Program {
public:
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    // Compiles and links; on failure returns false and sets `error` to the
    // driver's log prefixed with `name`. With a cache, a binary of these
    // sources is loaded from it instead, and a freshly linked program's
    // binary is kept in it.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
               std::string& error, ProgramCache* cache = nullptr);
    GLuint id() const { return program; }
    GLint Uniform(const char* uniformName) const { return glGetUniformLocation(program, uniformName); }
    void Use() const { glUseProgram(program); }

private:
    bool LoadBinary(const ProgramCache::Entry& entry);
    void KeepBinary(std::string_view name, uint64_t sourceHash, ProgramCache& cache) const;
    GLuint program = 0;
};

// A vertex buffer that keeps its storage between frames and grows only when a
// frame needs more than it ever did, so steady-state uploads allocate nothing.
class StreamBuffer {
public:
    StreamBuffer() = default;
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;
    ~StreamBuffer();

    void Create(GLenum target = GL_ARRAY_BUFFER);
    // Uploads `bytes` from `data`; returns the GL buffer name (bound to the target).
    void Upload(const void* data, size_t bytes);
    GLuint id() const { return buffer; }
    size_t capacity() const { return capacityBytes; }

private:
    GLuint buffer = 0;
    GLenum bufferTarget = GL_ARRAY_BUFFER;
    size_t capacityBytes = 0;
};

// The driver as a program binary depends on it: vendor, renderer, version
// and shading language version, one a line.
std::string DriverDescription();
// Whether the driver can hand out program binaries and take them back.
bool HasProgramBinaries();

// Name of the last GL error ("GL_INVALID_ENUM" ...), or empty when none.
std::string GlErrorText();

}  // namespace render
