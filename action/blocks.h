// Stage blocks at run time.
#pragma once

void block_main();
