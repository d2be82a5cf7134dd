// The two inner loops of the room reverb's convolution, in the fastest form the running CPU
// supports (chosen once per process at first use; never the build machine's assumption).
//
// Each kernel gives every output the same sequence of operations however the work is batched,
// so the engine's output does not depend on how the host slices its blocks. Different kernel
// paths may differ in the last bits. Pure functions on caller-owned memory: any thread, no
// allocation.
#pragma once

namespace umbravel {

struct ConvolutionKernels {
  const char* name;
  // y[i] = Σ over j < 512 of head[j] · x[i + j], for i < n.
  void (*head)(const float* head, const float* x, int n, float* y) noexcept;
  // For t < count, over the 513 bins b: acc += H_t[b] · X_t[b] (complex), with
  // H_t = (hRe, hIm) + 513·t and X_t = (xRe, xIm) − 513·t (the delay line runs backwards).
  void (*spectra)(float* accRe, float* accIm, const float* hRe, const float* hIm,
                  const float* xRe, const float* xIm, int count) noexcept;
};

// The kernels the engine and its tests use.
const ConvolutionKernels& convolutionKernels() noexcept;

// Every path this CPU can run, best last; for tests and benchmarks that compare them.
int convolutionKernelPaths(const ConvolutionKernels* out[], int capacity) noexcept;

}  // namespace umbravel
