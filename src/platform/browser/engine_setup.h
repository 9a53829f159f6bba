#pragma once
// What Qt WebEngine needs of a process before its QApplication is made.

namespace vordan::browser {

// Shares OpenGL contexts between Qt and the engine (the engine requires it set before the
// application object exists), and turns Chromium's sandbox off where it cannot start: for
// root, whom Chromium refuses to sandbox, and without a display (the offscreen and minimal
// platforms of tests and headless runs, typically in containers that lack the namespaces
// the sandbox needs). A sandbox setting already in the environment is left as it is.
void prepareWebEngine();

// Whether prepareWebEngine turns the sandbox off, given the effective user and the Qt
// platform named in the environment (empty when none is).
bool sandboxUnavailable(bool root, const char* platform);

}  // namespace vordan::browser
