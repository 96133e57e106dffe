/*
 * Builds shader programs from bodies that carry no version line. BuildProgram asks ShaderHeader
 * for the header that suits the current context, puts it before both bodies, compiles each and
 * links them. A GL context must be current, and the caller owns the returned program.
 */
#include "engine/window/GlApi.h"

#include <cstring>
#include <vector>

namespace engine::gl {

std::string ShaderHeader() {
    // The string is null without a usable context; the desktop header is then returned.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version && std::strstr(version, "OpenGL ES")) return "#version 300 es\nprecision highp float;\n";
    return "#version 330 core\n";
}

namespace {

GLuint Compile(GLenum kind, const std::string& source, std::string* error) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed char, so log.data() is a valid empty string even when the driver
        // reports no log.
        std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1));
        glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// The bodies must not contain their own #version, which GLSL accepts only ahead of other code.
GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, std::string* error) {
    std::string header = ShaderHeader();
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertexBody, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragmentBody, error);
    if (!fs) {
        // The vertex shader has compiled by now and would leak without this.
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // GL only marks an attached shader for deletion, so the program keeps working and both shaders
    // go when it is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1));
        glGetProgramInfoLog(p, static_cast<GLsizei>(log.size()), nullptr, log.data());
        if (error) *error = std::string("link: ") + log.data();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace engine::gl
