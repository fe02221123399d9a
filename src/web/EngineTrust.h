#pragma once

// The web engine checks a site's certificate against its own store (NSS), which knows nothing
// of the authorities the client trusts besides the system's: every first handshake with a
// site of theirs failed, the engine printed the failure on the terminal, and only then did the
// page accept the certificate. Given to the engine's store, for this process only, they are
// trusted from the first handshake on.

// Opens the engine's store as the engine itself does, unless it is open: once before the engine
// runs (the engine opens it from a thread of its own), then adds each authority of the default
// TLS configuration that the store does not know, as a trusted authority held in memory. A
// certificate the store knows keeps the trust its owner gave it. Call before each page.
void trustClientAuthoritiesInEngine();
