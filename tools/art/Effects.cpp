#include "Paint.h"
namespace art {
void AddEffects(Pictures&) {}
}  // namespace art
