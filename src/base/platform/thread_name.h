#pragma once

namespace harlune::platform {

// Names the calling thread for debuggers and process listings. Linux keeps the first 15
// characters only.
void name_this_thread(const char* name);

} // namespace harlune::platform
