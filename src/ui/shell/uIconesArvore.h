#pragma once
// The pictures of the navigation tree's nodes, by image number: 0 the
// responsible party; 1, 9 and 24 an employer with no link taking part, some
// link taking part, every link closed; 3, 11, 23 and 25 a link outside the
// movement, taking part, closed, with its guide processed; 16 a pending
// registration change. Drawn here, so they stay sharp and need no files.

#include <QIcon>

QIcon IconeNoArvore(int numero);
