#pragma once

#include <cstddef>
#include <optional>
#include <vector>

class PedigreeGraph;
struct LoopFindings;

// Every animal's COI (by graph index; 0 for animals on or below a loop) by the tabular method
// kept to the animals that are alive in it: each animal enters the kinship table when it is
// reached, parents first and in id order otherwise, and leaves it once its last offspring has
// been reached. Breeders are few at any one time even in a register of hundreds of thousands,
// so the table stays small and each animal costs one pass over it. None when the table would
// need more than maxBytes; the caller then uses a method whose memory does not grow so.
std::optional<std::vector<double>>
coiByLiveKinship(const PedigreeGraph &graph, const LoopFindings &loops, std::size_t maxBytes);
