#pragma once
// OpenGL entry points. The desktop GL library exports every core function, so we call them
// directly instead of loading pointers. Shaders are written in the common subset of GLSL
// 3.30 core and GLSL ES 3.00 so the same sources serve a phone build.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <string>

namespace engine::gl {

// The version line and precision header for the current context ("#version 330 core" on
// desktop, "#version 300 es" with precision on ES).
std::string ShaderHeader();
// Compiles and links a program; 0 with the log in `error` on failure.
GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, std::string* error);

}  // namespace engine::gl
