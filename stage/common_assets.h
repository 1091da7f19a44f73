#pragma once

void load_common();   // scene 0: every image, sound and font that lives for the whole run
