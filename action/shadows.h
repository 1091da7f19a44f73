// Shadows and afterimage bookkeeping: the first actor layer.
#pragma once

void graph_shadow();
