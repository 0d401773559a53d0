#pragma once

// Qt keeps per-session files (sockets, locks) in XDG_RUNTIME_DIR and warns on standard
// error when a plain shell (su, ssh without a session, a cron job) leaves it unset. The
// programs then choose the same private folder Qt would, quietly: /tmp/runtime-USER when
// it is ours alone, otherwise a fresh one. Called first thing in main, before Qt starts.
void UsePrivateRuntimeFolder();
