// Placeholder: the triangle rasteriser's benchmarks are being written.
