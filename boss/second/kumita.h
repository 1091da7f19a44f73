// Kumita's sprite rule, which Every's drivers share.
#pragma once

void every_frame();
