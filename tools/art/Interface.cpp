#include "Paint.h"
namespace art {
void AddInterface(Pictures&) {}
}  // namespace art
