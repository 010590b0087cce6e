#include "Paint.h"
namespace art {
void AddMenus(Pictures&) {}
}  // namespace art
