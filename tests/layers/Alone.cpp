// Linked with the whole of one layer and only the layers beneath it: the link fails when a layer calls up.
int main() { return 0; }
