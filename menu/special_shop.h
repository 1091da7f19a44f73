// The shop's third tab: one-off goods, some confirmed by the online service.
#pragma once

int special_shop();     // 1 when BACK was chosen
int shop_item_open();   // 1 while the lottery is on offer
// The kinds on offer now, in kind order; gives their count.
int special_goods(int kinds[], int max);
