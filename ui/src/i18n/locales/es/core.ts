// Product name, window titles and the words dialogs share, in Spanish.

export const appName = 'Harrowmint';

export const windowTitle = {
  main: 'Harrowmint',
  assistant: 'Ayuda IA',
  settings: 'Ajustes',
};

export const common = {
  continue: 'Continuar',
  systemDefault: 'Predeterminado del sistema',
  loading: 'Cargando...',
  cancel: 'Cancelar',
  save: 'Guardar',
  send: 'Enviar',
  category: 'Categoría',
  replyEmail: 'Correo de respuesta',
  message: 'Mensaje',
  settingsNotSavedTitle: 'No se guardaron los ajustes',
  settingsNotSavedMessage: 'No se pudieron guardar tus ajustes: {{error}}. Harrowmint lo intentará de nuevo con tu próximo cambio.',
  settingsUnreadableTitle: 'No se pudieron leer los ajustes',
  settingsUnreadableMessage:
    'Harrowmint está usando los ajustes predeterminados porque no se pudo leer tu archivo de ajustes ({{error}}). El archivo se deja tal cual y los cambios no se guardan.',
  openAssistantFailed: 'No se pudo abrir Ayuda IA.',
  openSettingsFailed: 'No se pudieron abrir los Ajustes.',
  openWebPageFailed: 'No se pudo abrir la página web.',
  webPageAddressOnly: 'Solo las direcciones http y https se abren en una ventana de página web.',
  webPageTitle: 'Página web',
  createWindowFailed: 'No se pudo crear la ventana: {{label}}',
};
