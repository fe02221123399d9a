#pragma once

class TableItems;

// Shows a table late in a hand: ponds as full as the compact layout sizes them (with a turned
// discard in the riichi rulesets), two melds and bonus tiles at every other seat, a full own
// hand with a drawn tile, riichi sticks. A bottom player of East; two players sit East and
// West, three East, South and West.
void showLateTable(TableItems& items, int ruleset, int seats);
