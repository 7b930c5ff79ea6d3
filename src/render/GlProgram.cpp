/*
 * Turns a vertex and a fragment source into a linked GL program, or 0 on failure. LinkProgram
 * compiles the stages in turn through Compile, stops at the first that fails, then links. Each
 * failure path deletes the objects made so far, so the caller has nothing to free but a returned
 * program. InfoLog has to read the driver's text before the failed object is deleted.
 */
#include "render/GlProgram.h"

#include <string>
#include <vector>

namespace render {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    if (length <= 0) {
        return "(no log)";
    }
    // GL's length counts the closing null. The extra zeroed char keeps the buffer terminated in
    // any case, which matters because the return below reads up to the first null.
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return text.data();
}

GLuint Compile(GLenum stage, const std::string& source, const char* what, const char* kind,
               std::string* error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error != nullptr) {
            *error = std::string("the ") + what + " " + kind +
                     " shader does not compile: " + InfoLog(shader, false);
        }
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GLuint LinkProgram(const std::string& vertexSource, const std::string& fragmentSource,
                   const char* what, std::string* error) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, what, "vertex", error);
    if (vertex == 0) {
        return 0;
    }
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, what, "fragment", error);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: it lives until the program goes. So neither path
    // below has to free the shaders, and deleting the program after a failed link takes them
    // along.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error != nullptr) {
            *error = std::string("the ") + what +
                     " shader program does not link: " + InfoLog(program, true);
        }
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace render
