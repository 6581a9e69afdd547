#pragma once

// Whether the process has begun to end. On Windows the system then ends every thread but the
// one that destroys the static objects, so a thread can no longer be waited for: waiting for
// one never returns.
bool processIsEnding();
