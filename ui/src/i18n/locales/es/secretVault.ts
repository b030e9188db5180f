// Spanish texts of the secretVault family: the Quick Secrets panel of the left dock.

export const secretVault = {
  title: 'Secretos rápidos',
  header: {
    showAddForm: 'Añadir secreto',
    showAddFormLabel: 'Añadir secreto',
    hideAddForm: 'Ocultar el formulario',
    hideAddFormLabel: 'Ocultar el formulario para añadir secretos',
    lock: 'Bloquear la bóveda',
    lockLabel: 'Bloquear la bóveda de secretos',
    lockedIcon: 'Bóveda de secretos bloqueada',
  },
  autoLock: {
    manual: 'Solo bloqueo manual',
    minutes: 'Bloqueo automático {{minutes}} min',
  },
  setup: {
    note: 'Crea una bóveda local cifrada para contraseñas u otros textos que quieras pegar rápidamente. Usa PBKDF2-SHA-256 para derivar una clave AES-256-GCM de tu código de desbloqueo. Una frase de contraseña es más segura que un PIN corto.',
    chooseCode: 'Elige un código de desbloqueo',
    confirmCode: 'Confirma el código de desbloqueo',
    create: 'Crear bóveda',
    mismatch: 'Los códigos de desbloqueo aún no coinciden.',
  },
  locked: {
    note: 'Desbloquea la bóveda para pegar un secreto guardado en el terminal activo.',
    code: 'Código de desbloqueo',
    unlock: 'Desbloquear la bóveda',
  },
  unlocked: {
    empty: 'Aún no hay secretos guardados. Usa el botón + para añadir uno; permanecerá cifrado hasta que vuelvas a desbloquear la bóveda.',
    pasteEnter: 'pegar + enter',
    pasteOnly: 'solo pegar',
    delete: 'Eliminar el secreto {{label}}',
  },
  form: {
    label: 'Etiqueta',
    labelPlaceholder: 'prod sudo',
    secret: 'Texto secreto',
    secretPlaceholder: 'Pega el texto exacto que se escribirá en el terminal',
    sendEnter: 'Pulsar Enter después de pegar',
    add: 'Añadir secreto',
  },
};
