#pragma once

class SourceEditor;

// The example texts of the project template browser.
namespace sampler {
// Writes nothing yet: the examples come with the template browser.
void clear_preview(SourceEditor& preview);
} // namespace sampler
