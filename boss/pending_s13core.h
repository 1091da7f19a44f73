// PENDING: contacts, enemy, boss/fight — routines other branches build; deleted at merge.
#pragma once                       // PENDING: contacts, enemy, boss/fight

void boss_stun();                  // PENDING: contacts
void boss_drop_items(int flag);    // PENDING: contacts
int rand_sign();                   // PENDING: enemy
int barrage_free_slot(int k);      // PENDING: boss/fight
