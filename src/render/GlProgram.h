#pragma once

#include <epoxy/gl.h>

#include <string>

namespace render {

/// Compiles and links one shader program from its vertex and fragment sources; 0, with
/// `error` naming `what`, the stage and the driver's log, when either fails. Needs a current
/// GL context.
GLuint LinkProgram(const std::string& vertexSource, const std::string& fragmentSource,
                   const char* what, std::string* error);

} // namespace render
