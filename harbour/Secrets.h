#pragma once
// --- Secrets: random ids and tokens, their hashes, comparing them
// A player's token is "ID.SECRET"; the harbour keeps only SHA-256(SECRET)
// and compares hashes in constant time, so neither a stolen database nor the
// time an answer takes gives a token away.
#include <string>
#include <string_view>

namespace harbour {

// `bytes` random bytes from the system's generator, as lower-case hex.
std::string RandomHex(size_t bytes);
std::string Sha256Hex(std::string_view text);
// Equal strings, in time that depends only on their lengths.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace harbour
