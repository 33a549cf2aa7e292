#include "templates/sampler_unit.h"

#include "editor/SourceEditor.h"

namespace sampler {
void clear_preview(SourceEditor& preview) {
    preview.clearLines();
}
} // namespace sampler
