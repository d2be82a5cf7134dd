#pragma once

// An address inside the test program's own image.
const void* addressInTestProgram();
