#pragma once
// Makes TComplexRender the renderer of the editor's formatted hints.

void RegisterComplexHintRender();
