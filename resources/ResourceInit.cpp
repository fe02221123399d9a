// Anchors the bundles in this static library so the linker keeps them.
