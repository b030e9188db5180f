// English texts of the secretVault family; the views that use it add their texts here.

export const secretVault = {};
