#include "platform/browser/engine_setup.h"

#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>
#include <string_view>

namespace vordan::browser {

bool sandboxUnavailable(bool root, const char* platform) {
  if (root) return true;
  const std::string_view nome = platform ? platform : "";
  return nome.starts_with("offscreen") || nome.starts_with("minimal");
}

void prepareWebEngine() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // The engine's documented switch; read when the engine starts, so it must be set now.
  if (sandboxUnavailable(::geteuid() == 0, std::getenv("QT_QPA_PLATFORM")))
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
}

}  // namespace vordan::browser
