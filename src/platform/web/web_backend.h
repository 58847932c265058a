// Internals shared by the files of the web backend; nothing in the core
// sees this.
#pragma once

namespace web {

// Installs the page's event handlers; main calls it once, for every run
// on the page, restarts included. Input events are queued until the next
// platformPumpEvents; every key or click also calls feltwickWebGesture,
// and leaving the page calls feltwickWebPageClosing (both defined by the
// entry point).
void installEvents();

// Forgets every queued event and held key.
void dropEvents();

}  // namespace web
