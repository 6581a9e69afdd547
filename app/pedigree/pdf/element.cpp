#include "element.h"

namespace pdf {

Element::~Element() = default;

} // namespace pdf
