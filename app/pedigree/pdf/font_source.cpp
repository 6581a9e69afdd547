#include "font_source.h"

namespace pdf {

FontSource::~FontSource() = default;

} // namespace pdf
