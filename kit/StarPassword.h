#pragma once
// Password fields masked with "*", whatever the platform's own mask character.
class QLineEdit;

// Puts the field in password mode and masks what is typed with "*".
void MaskWithStars(QLineEdit *field);
