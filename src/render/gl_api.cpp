#include "render/gl_api.h"

#include <SDL.h>

#include <vector>

namespace sf::gl {

#define SF_GL_DEFINE(type, name) type name = nullptr;
SF_GL_FUNCTIONS(SF_GL_DEFINE)
#undef SF_GL_DEFINE

namespace {
bool gEs = false;
}

void setEs(bool es) { gEs = es; }

std::string shaderHeader(bool es) { return es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n"; }

bool load(std::string& error) {
#define SF_GL_LOAD(type, name)                                                    \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));             \
    if (!name) {                                                                  \
        error = "the OpenGL function gl" #name " is missing";                     \
        return false;                                                             \
    }
    SF_GL_FUNCTIONS(SF_GL_LOAD)
#undef SF_GL_LOAD
    return true;
}

namespace {
GLuint compile(GLenum kind, const char* body, std::string& error) {
    const std::string src = shaderHeader(gEs) + body;
    const char* text = src.c_str();
    GLuint s = CreateShader(kind);
    ShaderSource(s, 1, &text, nullptr);
    CompileShader(s);
    GLint ok = 0;
    GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        GetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
        GetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        DeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

// Describes interleaved vertices in the bound buffer: sizes {2, 4} give a stride of 24 bytes and
// offsets 0 and 8. Locations count up from 0, as buildProgram() numbers its attribute names.
void floatAttributes(std::initializer_list<int> sizes) {
    GLsizei stride = 0;
    for (int s : sizes) stride += s * static_cast<GLsizei>(sizeof(float));
    GLuint i = 0;
    size_t offset = 0;
    for (int s : sizes) {
        EnableVertexAttribArray(i);
        VertexAttribPointer(i++, s, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += static_cast<size_t>(s) * sizeof(float);
    }
}

void streamData(GLenum target, size_t bytes, const void* data) {
    const auto size = static_cast<GLsizeiptr>(bytes);
    BufferData(target, size, nullptr, GL_STREAM_DRAW);  // new storage; the old goes when its draws are done
    if (size > 0) BufferSubData(target, 0, size, data);
}

GLuint buildProgram(const char* vertexBody, const char* fragmentBody, std::initializer_list<const char*> attributes,
                    std::string& error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexBody, error);
    if (!vs) return 0;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentBody, error);
    if (!fs) {
        DeleteShader(vs);
        return 0;
    }
    const GLuint p = CreateProgram();
    AttachShader(p, vs);
    AttachShader(p, fs);
    GLuint i = 0;
    // Bound locations take effect at linking, so this has to come first.
    for (const char* a : attributes) BindAttribLocation(p, i++, a);
    LinkProgram(p);
    // Still attached, the shaders are only marked here and go when the program is deleted.
    DeleteShader(vs);
    DeleteShader(fs);
    GLint ok = 0;
    GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        GetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
        GetProgramInfoLog(p, len, nullptr, log.data());
        error = std::string("shader link: ") + log.data();
        DeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace sf::gl
