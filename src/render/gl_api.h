#pragma once
// The OpenGL functions the renderer uses, loaded through SDL_GL_GetProcAddress after a context
// exists. Kept to what both OpenGL 3.3 core and OpenGL ES 3.0 have, so a phone build needs no
// second renderer.
#include <initializer_list>
#include <string>

#include <GL/glcorearb.h>

#define SF_GL_FUNCTIONS(X)                                                                           \
    X(PFNGLCLEARPROC, Clear) X(PFNGLCLEARCOLORPROC, ClearColor) X(PFNGLFINISHPROC, Finish)    \
    X(PFNGLVIEWPORTPROC, Viewport) X(PFNGLENABLEPROC, Enable) X(PFNGLDISABLEPROC, Disable)              \
    X(PFNGLBLENDFUNCPROC, BlendFunc) X(PFNGLDEPTHMASKPROC, DepthMask) X(PFNGLDEPTHFUNCPROC, DepthFunc)  \
    X(PFNGLCULLFACEPROC, CullFace) X(PFNGLFRONTFACEPROC, FrontFace) X(PFNGLGETERRORPROC, GetError)      \
    X(PFNGLGETSTRINGPROC, GetString) X(PFNGLREADPIXELSPROC, ReadPixels)                                 \
    X(PFNGLPIXELSTOREIPROC, PixelStorei) X(PFNGLDRAWARRAYSPROC, DrawArrays)                             \
    X(PFNGLGENBUFFERSPROC, GenBuffers) X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                         \
    X(PFNGLBINDBUFFERPROC, BindBuffer) X(PFNGLBUFFERDATAPROC, BufferData)                               \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData) X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)               \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays) X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)     \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                        \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer) X(PFNGLCREATESHADERPROC, CreateShader)         \
    X(PFNGLSHADERSOURCEPROC, ShaderSource) X(PFNGLCOMPILESHADERPROC, CompileShader)                     \
    X(PFNGLGETSHADERIVPROC, GetShaderiv) X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                 \
    X(PFNGLDELETESHADERPROC, DeleteShader) X(PFNGLCREATEPROGRAMPROC, CreateProgram)                     \
    X(PFNGLATTACHSHADERPROC, AttachShader) X(PFNGLLINKPROGRAMPROC, LinkProgram)                         \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv) X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)             \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram) X(PFNGLUSEPROGRAMPROC, UseProgram)                         \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation) X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation) \
    X(PFNGLUNIFORM1IPROC, Uniform1i) X(PFNGLUNIFORM1FPROC, Uniform1f) X(PFNGLUNIFORM2FPROC, Uniform2f) X(PFNGLUNIFORM3FVPROC, Uniform3fv) \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv) X(PFNGLUNIFORM1IVPROC, Uniform1iv)                               \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv) X(PFNGLGENTEXTURESPROC, GenTextures)                 \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures) X(PFNGLBINDTEXTUREPROC, BindTexture)                     \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture) X(PFNGLTEXIMAGE2DPROC, TexImage2D)                         \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri) X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                 \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers) X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)     \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer) X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D) \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus) X(PFNGLDRAWBUFFERSPROC, DrawBuffers)     \
    X(PFNGLREADBUFFERPROC, ReadBuffer) X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                         \
    X(PFNGLCOLORMASKPROC, ColorMask) X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)              \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                                            \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)

namespace sf::gl {

#define SF_GL_DECLARE(type, name) extern type name;
SF_GL_FUNCTIONS(SF_GL_DECLARE)
#undef SF_GL_DECLARE

// Loads every function; false with the missing one named in `error`.
bool load(std::string& error);

// Compiles and links a program from GLSL bodies (the version line is added: 330 core or 300 es).
// Attribute i is bound to the i-th name of `attributes`. 0 with the log in `error` on failure.
GLuint buildProgram(const char* vertexBody, const char* fragmentBody, std::initializer_list<const char*> attributes,
                    std::string& error);
// Fills the buffer bound to `target` with `bytes` of `data` in new storage: whatever a draw still
// queued reads keeps the old one. Rewriting storage that a draw of this frame reads would make a
// software renderer rasterise everything queued first, and wait for it.
void streamData(GLenum target, size_t bytes, const void* data);
// The version line (and an ES shader's float precision) buildProgram puts before a body.
std::string shaderHeader(bool es);
// Set once the context is known: ES contexts need the "300 es" shader header.
void setEs(bool es);
// Interleaved float attributes of the bound vertex array and buffer: attribute i has `sizes[i]`
// floats, one after the other, each vertex all of them.
void floatAttributes(std::initializer_list<int> sizes);

}  // namespace sf::gl
